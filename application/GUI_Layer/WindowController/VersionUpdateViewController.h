#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/ViewController.h"
#include "Public/UserNotifyEntity.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTextEdit>

class CustomInfo;
class Endpoints;
class UrlOpener;

// The new-version notice: the first text of the entity, its "##"-separated title in bold
// with the lines under it, and the buttons "later" and "update now". Update now opens the
// app-store page of the endpoints, or in a broker build the customisation's "UPDATE_URL"
// (absent or shorter than 7 characters: nothing happens); only http and https addresses
// are opened. GUI thread only.
class VersionUpdateViewController : public ViewController
{
    Q_OBJECT

public:
    // Null members take the shared ones.
    struct Collaborators
    {
        UrlOpener* urls = nullptr;
        const Endpoints* endpoints = nullptr;
        const CustomInfo* customInfo = nullptr;
    };

    static constexpr int TitlePointSize = 16;
    static constexpr qsizetype MinimumUpdateAddressLength = 7;

    explicit VersionUpdateViewController(const UserNotifyEntity& entity);
    VersionUpdateViewController(const UserNotifyEntity& entity, const Collaborators& collaborators,
                                QObject* parent = nullptr);

    void viewDidLoad() override;

    void laterUpdateClick();
    void updateAPPNowClick();
    // The address the update button opens; empty when a broker build has no usable one.
    QString updateAddress() const;

    const UserNotifyEntity& entity() const { return m_entity; }
    // The text shown, as plain text.
    QString textValue() const { return m_textValue; }
    QVBaseView* contentView() const { return m_contentView; }
    QTextEdit* textView() const { return m_textView; }
    QPushButton* laterButton() const { return m_laterButton; }
    QPushButton* updateButton() const { return m_updateButton; }

protected:
    QWidget* loadView() override;

private:
    void showText(const QString& text);

    UserNotifyEntity m_entity;
    UrlOpener& m_urls;
    const Endpoints& m_endpoints;
    const CustomInfo& m_customInfo;
    QString m_textValue;
    QPointer<QVBaseView> m_contentView;
    QPointer<QTextEdit> m_textView;
    QPointer<QPushButton> m_laterButton;
    QPointer<QPushButton> m_updateButton;
};
