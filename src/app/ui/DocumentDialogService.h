#pragma once
// The file and printer dialogs of the document commands, through one
// replaceable service (like the message boxes), so that tests answer them
// instead of blocking.
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace zb {

class DocumentDialogService {
public:
    virtual ~DocumentDialogService() = default;

    // The chosen path, or nothing when cancelled. filter is a Qt name
    // filter; the open dialog starts in folder, the save dialog at the
    // suggested path (a folder, or a file name in one).
    virtual std::optional<QString> OpenFileName(QWidget* owner, const QString& filter, const QString& folder) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* owner, const QString& filter, const QString& suggested) = 0;
    // Lets the user change the printer's settings; false when cancelled.
    virtual bool PrintSetup(QWidget* owner, QPrinter& printer) = 0;
};

// The Qt dialogs.
class QtDocumentDialogService : public DocumentDialogService {
public:
    std::optional<QString> OpenFileName(QWidget* owner, const QString& filter, const QString& folder) override;
    std::optional<QString> SaveFileName(QWidget* owner, const QString& filter, const QString& suggested) override;
    bool PrintSetup(QWidget* owner, QPrinter& printer) override;
};

// Whether a save to the path replaces something, so that the user is asked
// first: anything of that name, a symbolic link that names nothing included
// (the save would create the file it names).
bool NameIsTaken(const QString& path);

// The service in use: the one last installed, else the Qt dialogs.
DocumentDialogService& CurrentDocumentDialogService();

// Installs a service until the guard ends; guards end in reverse order.
class [[nodiscard]] DocumentDialogServiceOverride {
public:
    explicit DocumentDialogServiceOverride(DocumentDialogService& service);
    ~DocumentDialogServiceOverride();

    DocumentDialogServiceOverride(const DocumentDialogServiceOverride&) = delete;
    DocumentDialogServiceOverride& operator=(const DocumentDialogServiceOverride&) = delete;

private:
    DocumentDialogService* m_previous;
};

}  // namespace zb
