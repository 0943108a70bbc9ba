#pragma once

#include <QString>
#include <QStringList>

// The paths under a folder that this process's own calls change: opened for writing, created,
// renamed (both names), removed, linked to, truncated or given other permissions. The test binary
// defines the C library's functions for that (open, fopen, rename, unlink, mkdir and the rest,
// with their "at" forms), so every library of the process calls through them, then goes on to
// the next definition (the sanitizer's or the C library's). Other processes are never seen, nor
// this process's children once they fork: a copy of the program or another test binary running
// on the machine cannot make a test fail. Calls that go to the kernel without the C library's
// wrappers (a raw syscall) are not seen either.
class OwnFileWrites
{
public:
    // Starts recording under the folder (and under where its links lead) instead of the one
    // before; no file call may be under way on another thread.
    static void watch(const QString& folder);
    static QString watched();
    // The absolute paths recorded since the last call, under the folder's name as given; starts over.
    static QStringList take();
};
