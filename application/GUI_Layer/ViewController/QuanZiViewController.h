#pragma once

#include "GUI_Layer/ViewController/WebContentViewController.h"

// Top-level page 6, community: the community service, loaded afresh on every appearance. Its
// file inputs upload what the user picks in a window-modal file dialog (files; the dialog has no
// mode that also takes folders).
class QuanZiViewController : public WebContentViewController
{
    Q_OBJECT

public:
    static constexpr const char* PathAndQuery = "/circle/15192?app=mac";

    explicit QuanZiViewController(const WebPageServices& services, QObject* parent = nullptr);

    QString address() const override;
};
