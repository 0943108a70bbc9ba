#include "Platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

// The file dialog's and the message boxes' own texts read in Chinese, and the web engine
// takes the Chinese locale for its upload field.
TEST(QtTranslations, QtsOwnTextsReadInChinese)
{
    const QLocale before;
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(QtTranslations::install(*QCoreApplication::instance()), 2);
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    for (const auto& [context, text] : {std::pair{"QFileDialog", "Look in:"}, std::pair{"QPlatformTheme", "Cancel"},
                                        std::pair{"QFileDialog", "&Open"}}) {
        const QString shown = QCoreApplication::translate(context, text);
        EXPECT_NE(shown, QString::fromLatin1(text)) << context << " " << text;
    }
    QLocale::setDefault(before);
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
}
