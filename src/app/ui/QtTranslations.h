#pragma once
// Qt's own texts (file dialogs, the buttons of message boxes, ...) in the
// program's language rather than the desktop's, from the translation files
// that Qt installs (Debian: qt6-translations-l10n).
#include <QString>

#include <memory>
#include <string>

class QTranslator;

class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();

    // Replaces the installed texts with those of the language ("de", ...);
    // English needs none. False when Qt has no texts for the language.
    bool Load(const std::string& language);

private:
    std::unique_ptr<QTranslator> m_translator;
};

// Qt's own question before a file is overwritten, in the program's language.
QString ReplaceFileQuestion(const QString& fileName);
