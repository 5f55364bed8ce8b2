#pragma once
// The project document: New, Open, Save and Save As of g_projectData as a
// .zbt file, the modified flag (asked about before work would be lost), the
// recent-file list and the window title.
#include "app/ui/CRecentFileList.h"
#include "common/text/TextService.h"

#include <QObject>
#include <QString>

class CZentrobaltView;
class QWidget;

class CZentrobaltDoc : public QObject {
    Q_OBJECT
public:
    explicit CZentrobaltDoc(zb::TextService texts, QObject* parent = nullptr);

    void SetView(CZentrobaltView* view) { m_view = view; }
    void SetOwnerWindow(QWidget* owner) { m_owner = owner; }

    bool OnNewDocument();
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);

    // The commands: each asks first when unsaved work would be lost.
    bool FileNew();
    bool FileOpen();
    bool OpenFile(const QString& path);
    bool FileSave();
    bool FileSaveAs();

    // Asks "Save changes to %s?" when modified: Yes saves (and a failed save
    // keeps everything), No discards; false for Cancel or a failed save.
    bool SaveModified();

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);
    const QString& PathName() const { return m_pathName; }
    // The file name shown in the title, "Untitled" for a new project.
    QString Title() const;
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    // Where the file dialogs start: the folder of the project, else of the
    // most recent project, else the user's documents folder.
    QString DialogFolder() const;

signals:
    // Title, modified marker or recent files changed.
    void documentChanged();

private:
    // The shown page's entries into the project, so that what is asked about
    // and saved is what is on screen; false when the page refuses them.
    bool CommitShownEntries();
    // Opens the file once the user was asked about the changes.
    bool OpenAsked(const QString& path);
    // The opened project in the window, its name in the title and the recent files.
    void ShowOpened(const QString& path);
    bool DoSave(const QString& path, bool replace);
    // The project's file name in the folder the dialogs start in.
    QString SuggestedPath() const;
    // The view's initial update after New and Open.
    void UpdateView();

    zb::TextService m_texts;
    CZentrobaltView* m_view = nullptr;
    QWidget* m_owner = nullptr;
    QString m_pathName;
    bool m_modified = false;
    CRecentFileList m_recentFiles;
};
