/*
 * Resets and copies a styled run.
 */
#include "pdf/CPdfHtmlRun.h"

void CPdfHtmlRun::Clear()
{
    *this = CPdfHtmlRun();
}

void CPdfHtmlRun::CopyFrom(const CPdfHtmlRun& other)
{
    // Clearing first resets the break, position and line, so only the text and the style come from
    // other.
    Clear();
    m_text = other.m_text;
    m_face = other.m_face;
    m_bold = other.m_bold;
    m_italic = other.m_italic;
    m_underline = other.m_underline;
    m_size = other.m_size;
    m_align = other.m_align;
    m_color = other.m_color;
}
