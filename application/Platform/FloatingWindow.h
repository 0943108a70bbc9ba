#pragma once

class QSize;
class QVBoxLayout;
class QWidget;

// A tool window kept above the application's other windows, as panels and submenus are, whose
// content stacks top to bottom without margins.
struct FloatingWindow
{
    QWidget* window;
    QVBoxLayout* layout;

    static FloatingWindow create(const QSize& size);
};
