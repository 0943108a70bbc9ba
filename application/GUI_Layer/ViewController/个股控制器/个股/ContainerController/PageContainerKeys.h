#pragma once

class QKeyEvent;

// The keys the single-stock page passes on to the container shown.
class PageContainerKeys
{
public:
    virtual ~PageContainerKeys() = default;
    // Return, keypad Enter and Space; true when the container took the key.
    virtual bool keyDownInMainWindow(QKeyEvent* event) = 0;
    // True when the container took the key.
    virtual bool ESCKeyDown() = 0;
    virtual void switchFenShiKLine() = 0;
    virtual void switchKLineCycle() = 0;
    virtual void upArrowKeyDown() = 0;
    virtual void downArrowKeyDown() = 0;
    virtual void leftArrowKeyDown() = 0;
    virtual void rightArrowKeyDown() = 0;
};
