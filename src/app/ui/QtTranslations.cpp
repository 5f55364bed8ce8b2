/*
 * Keeps at most one Qt translator installed. Load drops the previous one first, so a failed load
 * or English leaves Qt's built-in English texts.
 */
#include "app/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslations::QtTranslations() = default;

// A translator removes itself from the application when it is destroyed.
QtTranslations::~QtTranslations() = default;

bool QtTranslations::Load(const std::string& language)
{
    m_translator.reset();
    if (language.empty() || language == "en")
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

QString ReplaceFileQuestion(const QString& fileName)
{
    // The context and source text must match Qt's own file-dialog entry exactly, or the loaded
    // translation will not supply it.
    return QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(fileName);
}
