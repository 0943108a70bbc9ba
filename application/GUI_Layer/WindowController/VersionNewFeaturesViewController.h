#pragma once

#include "Platform/ViewController.h"
#include "Public/UserNotifyEntity.h"

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QStringList>

class HttpClient;

// The new-feature picture show: one picture at a time with left and right arrows and a
// row of page dots. The pictures load in the background through the HTTP client (whose
// time-out applies); each shows a placeholder until it has come, and for good when it cannot
// be had. An empty list shows nothing and no arrows. GUI thread only.
class VersionNewFeaturesViewController : public ViewController
{
    Q_OBJECT

public:
    static constexpr QSize ViewSize{480, 320};
    static constexpr int ArrowWidth = 40;
    static constexpr int DotSize = 16;
    static constexpr int DotStep = 21;
    static constexpr int DotBottom = 3;

    // A null client takes the shared one.
    explicit VersionNewFeaturesViewController(const UserNotifyEntity& entity, HttpClient* http = nullptr,
                                              QObject* parent = nullptr);

    void viewDidLoad() override;

    void leftBtnClick();
    void rightBtnClick();
    void bottomCircularBtnDidClick();

    // What a picture shows until it has loaded, and when it cannot be loaded.
    static QPixmap placeholder();

    const UserNotifyEntity& entity() const { return m_entity; }
    const QStringList& imgUrlArray() const { return m_imgUrlArray; }
    const QList<QPixmap>& imagesArray() const { return m_imagesArray; }
    qint64 currentDisplayImgIndex() const { return m_currentDisplayImgIndex; }
    QLabel* pictureImgView() const { return m_pictureImgView; }
    QPushButton* leftBtn() const { return m_leftBtn; }
    QPushButton* rightBtn() const { return m_rightBtn; }
    // Dot i has the tag i.
    const QList<QRadioButton*>& dots() const { return m_dots; }

protected:
    QWidget* loadView() override;

private:
    void loadPicture(qsizetype index);
    void showPicture(qint64 index);
    void makeDots();
    qint64 count() const { return qint64(m_imgUrlArray.size()); }

    UserNotifyEntity m_entity;
    HttpClient& m_http;
    QStringList m_imgUrlArray;
    QList<QPixmap> m_imagesArray;
    qint64 m_currentDisplayImgIndex = 0;
    QPointer<QLabel> m_pictureImgView;
    QPointer<QPushButton> m_leftBtn;
    QPointer<QPushButton> m_rightBtn;
    QList<QRadioButton*> m_dots;
};
