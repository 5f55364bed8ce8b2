/*
 * Manages the project document's file state around the shared g_projectData. Each command first
 * lets the shown page commit its entries and asks about unsaved changes through SaveModified. It
 * then loads or stores the project as XML and updates the path, the recent-file list and the
 * modified flag. Every change to the title, the modified flag or the recent files ends in
 * documentChanged. Message boxes and file dialogs go through the current services, so they can be
 * replaced.
 */
#include "app/ui/CZentrobaltDoc.h"

#include "app/model/CProjectData.h"
#include "app/ui/CZentrobaltView.h"
#include "app/ui/CommandIds.h"
#include "app/ui/DocTemplateText.h"
#include "app/ui/DocumentDialogService.h"
#include "app/ui/QtTranslations.h"
#include "common/text/TextIds.h"
#include "platform/text/Placeholder.h"
#include "platform/ui/MessageBoxService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>

namespace {

constexpr const char* kExtension = ".zbt";

std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

// When the text service has no application name, the fixed name is used as the caption.
std::string Caption(const zb::TextService& texts)
{
    const std::string name = texts.Text(IDS_APP_NAME);
    return name.empty() ? std::string("Zentrobalt") : name;
}

int Ask(const zb::TextService& texts, const std::string& text, unsigned flags)
{
    return zb::CurrentMessageBoxService().Show(text, Caption(texts), flags);
}

QString FileFilter(const zb::TextService& texts)
{
    return QString::fromStdString(DocTemplateText(texts, DocTemplatePart::FilterName, "Zentrobalt Files (*.zbt)"));
}

// The folder of a file that still exists; empty otherwise.
QString ExistingFolderOf(const QString& path)
{
    const QFileInfo file(path);
    return !path.isEmpty() && file.exists() ? file.absolutePath() : QString();
}

}  // namespace

CZentrobaltDoc::CZentrobaltDoc(zb::TextService texts, QObject* parent) : QObject(parent), m_texts(std::move(texts))
{
    m_recentFiles.Load();
}

bool CZentrobaltDoc::OnNewDocument()
{
    g_projectData.Reset();
    return true;
}

bool CZentrobaltDoc::OnOpenDocument(const QString& path)
{
    // The window shows the opened project before a warning about it.
    return g_projectData.LoadXml(FsPath(path), m_texts, [this, &path] { ShowOpened(path); });
}

// LoadXml calls this once the project is loaded, so the path, the recent list and the view already
// show the new project when a warning from the load appears.
void CZentrobaltDoc::ShowOpened(const QString& path)
{
    m_pathName = QFileInfo(path).absoluteFilePath();
    m_recentFiles.Add(m_pathName.toStdString());
    UpdateView();
    m_modified = false;
    emit documentChanged();
}

bool CZentrobaltDoc::OnSaveDocument(const QString& path)
{
    return g_projectData.SaveXml(FsPath(path));
}

bool CZentrobaltDoc::CommitShownEntries()
{
    // Without a view there is nothing on screen to commit, so this succeeds.
    return !m_view || m_view->CommitCurrentPage();
}

void CZentrobaltDoc::SetModifiedFlag(bool modified)
{
    // The signal is sent only on a real change, so repeated marking does not emit it again.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit documentChanged();
}

QString CZentrobaltDoc::Title() const
{
    return m_pathName.isEmpty() ? QString::fromStdString(m_texts.Text(AFX_IDS_UNTITLED))
                                : QFileInfo(m_pathName).fileName();
}

QString CZentrobaltDoc::DialogFolder() const
{
    if (QString folder = ExistingFolderOf(m_pathName); !folder.isEmpty())
        return folder;
    // Recent files are tried in list order, and those whose files no longer exist are skipped.
    for (const std::string& recent : m_recentFiles.Files())
        if (QString folder = ExistingFolderOf(QString::fromStdString(recent)); !folder.isEmpty())
            return folder;
    // When the documents location is not an existing folder, the home folder is used.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString CZentrobaltDoc::SuggestedPath() const
{
    // For a project saved as C:/work/a.zbt, the suggestion is C:/work/a.zbt; for a new project it
    // is the untitled text inside the dialog folder.
    return QDir(DialogFolder()).filePath(Title());
}

void CZentrobaltDoc::UpdateView()
{
    if (m_view)
        m_view->OnInitialUpdate();
}

bool CZentrobaltDoc::SaveModified()
{
    if (!CommitShownEntries())
        return false;
    if (!m_modified)
        return true;
    // The title fills the placeholder of the ask-to-save text.
    const std::string text = zb::FillPlaceholder(m_texts.Text(AFX_IDP_ASK_TO_SAVE), Title().toStdString());
    switch (Ask(m_texts, text, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    // For a new project the path is empty, so FileSave asks for a name. A cancelled or failed save
    // returns false, which stops the caller's command.
    case IDYES: return FileSave();
    case IDNO: return true;
    // Cancel, and any other answer, keeps the changes and stops the command.
    default: return false;
    }
}

bool CZentrobaltDoc::FileNew()
{
    if (!SaveModified() || !OnNewDocument())
        return false;
    // With the path cleared, the title shows the untitled text and the next Save asks for a name.
    m_pathName.clear();
    m_modified = false;
    UpdateView();
    // Entering the first page may refresh controls; that is no change of the project.
    m_modified = false;
    emit documentChanged();
    return true;
}

bool CZentrobaltDoc::FileOpen()
{
    if (!SaveModified())
        return false;
    const auto path = zb::CurrentDocumentDialogService().OpenFileName(m_owner, FileFilter(m_texts), DialogFolder());
    if (!path)
        return false;
    return OpenAsked(*path);
}

bool CZentrobaltDoc::OpenFile(const QString& path)
{
    return SaveModified() && OpenAsked(path);
}

bool CZentrobaltDoc::OpenAsked(const QString& path)
{
    // A file that cannot be opened leaves the project and its modified mark
    // as they were: it stays until the project is saved or replaced.
    if (!OnOpenDocument(path)) {
        // Only a file that no longer exists is dropped from the recent list; an existing file that
        // fails to load stays listed.
        if (!QFileInfo::exists(path))
            m_recentFiles.Remove(path.toStdString());
        // The signal is sent on failure as well, because the recent list may have changed.
        emit documentChanged();
        return false;
    }
    // Answering the opening warning changes nothing of the project.
    m_modified = false;
    emit documentChanged();
    return true;
}

bool CZentrobaltDoc::FileSave()
{
    return DoSave(m_pathName, true);
}

bool CZentrobaltDoc::FileSaveAs()
{
    return DoSave(QString(), true);
}

// An empty path means the name is asked for, as in Save As or the first save. With replace set, an
// existing name chosen in the dialog is confirmed before it is overwritten.
bool CZentrobaltDoc::DoSave(const QString& pathGiven, bool replace)
{
    if (!CommitShownEntries())
        return false;
    QString path = pathGiven;
    if (path.isEmpty()) {
        const auto chosen =
            zb::CurrentDocumentDialogService().SaveFileName(m_owner, FileFilter(m_texts), SuggestedPath());
        if (!chosen)
            return false;
        path = *chosen;
        // The extension test ignores case: "plant" becomes "plant.zbt", while "PLANT.ZBT" is kept
        // as it is.
        if (!path.endsWith(QLatin1String(kExtension), Qt::CaseInsensitive))
            path += QLatin1String(kExtension);
        // The check comes after the extension is added, so it tests the name that will actually be
        // written.
        if (replace && zb::NameIsTaken(path)) {
            const std::string question = ReplaceFileQuestion(QFileInfo(path).fileName()).toStdString();
            if (Ask(m_texts, question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return false;
        }
    }
    // errno is cleared so that a value left by an earlier call is not taken for EFBIG.
    errno = 0;
    if (!OnSaveDocument(path)) {
        // The old file is untouched and the project stays modified. A
        // project larger than the program opens is refused before anything
        // is written, and the write says so in errno.
        const unsigned message = errno == EFBIG ? IDS_ERROR_SAVE_TOO_LARGE : IDS_ERROR_FILE_SAVE;
        Ask(m_texts, m_texts.Text(message), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The path is stored absolute, so the title, the later saves and the recent list all use the
    // full path.
    m_pathName = QFileInfo(path).absoluteFilePath();
    m_recentFiles.Add(m_pathName.toStdString());
    m_modified = false;
    emit documentChanged();
    return true;
}
