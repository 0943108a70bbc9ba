#pragma once

#include <QtGlobal>

// The host of a candlestick cycle menu: told the row the user chose.
class GeGuSubMenuDelegate
{
public:
    virtual ~GeGuSubMenuDelegate() = default;
    virtual void callBackWhenItemSelected(qint64 row) = 0;
};
