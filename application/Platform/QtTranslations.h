#pragma once

class QCoreApplication;

// Qt's own texts in Chinese: the widgets' (file dialog, message box buttons) and the web
// engine's (the upload field), as a Chinese desktop program shows them. The web engine reads
// its locale from the default locale, so this runs before the first web view is made.
//
// Contract: GUI thread, once the application object exists; the translators live as its
// children.
class QtTranslations
{
public:
    // How many of Qt's catalogues were found and installed (two when the translations
    // package is present).
    static int install(QCoreApplication& application);
};
