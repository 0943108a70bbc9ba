#pragma once

// Memory the program let go of (a page's pictures, a web view) stays with the C allocator, which
// hands back to the system only what lies at the top of its heaps. returnSoon() asks it, once
// the event loop is idle a moment later (many requests in a row make one), to hand back every
// free page. GUI thread only.
class FreedMemory
{
public:
    static void returnSoon();
    // At once, for a caller that has just let go of much.
    static void returnNow();
};
