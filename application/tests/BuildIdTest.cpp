#include <gtest/gtest.h>
#include <QString>

QString qovanappBuildId();

TEST(QovanAppBuild, NamesTheApplication) { EXPECT_EQ(qovanappBuildId(), QStringLiteral("qovanapp")); }
