/*
 * Implements the dialog service with Qt's modal dialogs and keeps one process-wide pointer to a
 * replacement service. CurrentDocumentDialogService returns the replacement when one is installed,
 * else a single static Qt service. Each override guard saves the pointer it replaces and puts it
 * back when it ends, which is why guards must end in reverse order.
 */
#include "app/ui/DocumentDialogService.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace zb {
namespace {

DocumentDialogService* g_service = nullptr;

}  // namespace

std::optional<QString> QtDocumentDialogService::OpenFileName(QWidget* owner, const QString& filter,
                                                             const QString& folder)
{
    const QString path = QFileDialog::getOpenFileName(owner, {}, folder, filter);
    // Qt returns an empty path when the user cancels; that becomes nothing here.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtDocumentDialogService::SaveFileName(QWidget* owner, const QString& filter,
                                                             const QString& suggested)
{
    // Overwriting is asked by the caller, after the extension is appended.
    const QString path =
        QFileDialog::getSaveFileName(owner, {}, suggested, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool QtDocumentDialogService::PrintSetup(QWidget* owner, QPrinter& printer)
{
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

bool NameIsTaken(const QString& path)
{
    const QFileInfo file(path);
    // exists() follows a link and is false for a dangling one, so isSymLink() catches that case.
    return file.exists() || file.isSymLink();
}

DocumentDialogService& CurrentDocumentDialogService()
{
    static QtDocumentDialogService qtDialogs;
    return g_service ? *g_service : qtDialogs;
}

DocumentDialogServiceOverride::DocumentDialogServiceOverride(DocumentDialogService& service) : m_previous(g_service)
{
    g_service = &service;
}

DocumentDialogServiceOverride::~DocumentDialogServiceOverride()
{
    g_service = m_previous;
}

}  // namespace zb
