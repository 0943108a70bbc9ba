#pragma once

#include <QString>

// The parameters of the order being placed in the order view. So far the market code under which
// the order goes: a market picked for a code listed in several markets sets it, and every reset
// of the view empties it.
class weituoParam
{
public:
    // Every parameter empty.
    void resetData() { *this = weituoParam(); }

    QString strSetCode() const { return m_strSetCode; }
    void setStrSetCode(const QString& setCode) { m_strSetCode = setCode; }

private:
    QString m_strSetCode;
};
