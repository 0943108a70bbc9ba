/*
 * Sets the default locale to Chinese (China) and installs Qt's and the web engine's translation
 * catalogues from Qt's translations folder, returning how many of the two were installed.
 */
#include "Platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int QtTranslations::install(QCoreApplication& application)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    int installed = 0;
    for (const char* catalogue : {"qt", "qtwebengine"}) {
        auto* translator = new QTranslator(&application);
        // load tries the catalogue name joined by "_" to the locale's name forms. Failed
        // translators are deleted; installed ones stay as children of the application.
        if (translator->load(chinese, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator))
            ++installed;
        else
            delete translator;
    }
    return installed;
}
