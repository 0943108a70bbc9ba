#pragma once

#include <QString>

#include <optional>

// Rows and cell texts of a code drop-down. Both operations are optional: one a source does not
// answer counts as absent (no rows, no text).
class DropdownTableDatasource
{
public:
    virtual ~DropdownTableDatasource() = default;

    virtual std::optional<qint64> rowsOfCodeList() { return std::nullopt; }
    // Column counts from 0; none when the source has no text for the cell.
    virtual std::optional<QString> dataOfCodeListAtRow(qint64 row, qint64 column)
    {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return std::nullopt;
    }
};
