#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageRelatedQuotes.h"

#include <QStringList>

// The related-quotes double: "related requestForSuoShuBanKuaiWithLinkCode USHA600000",
// "related deleteOrder" in a shared log.
class RecordingRelatedQuotes : public PageRelatedQuotes
{
    Q_OBJECT

public:
    explicit RecordingRelatedQuotes(QStringList* log)
        : m_log(log)
    {
    }

    void requestForSuoShuBanKuaiWithLinkCode(const QString& stockKey) override
    {
        m_log->append(QStringLiteral("related requestForSuoShuBanKuaiWithLinkCode ") + stockKey);
    }
    void deleteOrder() override { m_log->append(QStringLiteral("related deleteOrder")); }

private:
    QStringList* m_log;
};
