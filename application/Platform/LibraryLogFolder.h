#pragma once

class QString;

// Where the libraries' default log file goes: they know no folders of the program, so the program
// hands them its log folder at start, before anything logs. Without it the file would land in
// whatever folder the program was started from.
class LibraryLogFolder
{
public:
    // Makes the folder (the user's alone) and hands it to the libraries; false, and the libraries
    // keep the folder they had, when it cannot be made or is too long for them.
    static bool install(const QString& folder);
};
