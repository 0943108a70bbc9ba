/*
 * Reduces each recorded write to a short form that tests compare.
 */
#include "RequestShortForms.h"

#include "FakeDataService.h"

QString requestShortForm(const FakeDataServiceWrite& write)
{
    // Keeps the first two fields, then adds any action, codelist or code fields; e.g.
    // "id=3&instance=9&page=2&code=600000" gives "id=3&instance=9&code=600000".
    QString form = write.text.section(u'&', 0, 1);
    for (const QString& field : write.text.split(u'&'))
        if (field.startsWith(u"action=") || field.startsWith(u"codelist=") || field.startsWith(u"code="))
            form += u'&' + field;
    return form;
}

QStringList requestShortForms(const FakeDataService& service)
{
    QStringList forms;
    for (const FakeDataServiceWrite& write : service.writes())
        forms.append(requestShortForm(write));
    return forms;
}
