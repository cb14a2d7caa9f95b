#include "support/WidgetText.h"

#include "ui/OutputFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

void typeInto(QWidget* root, const char* name, const QString& text)
{
    auto* edit = root->findChild<QLineEdit*>(name);
    if (!edit)
        qFatal("no line edit %s", name);
    edit->clear();
    QTest::keyClicks(edit, text);
}

void setPlainText(QWidget* root, const char* name, const QString& text)
{
    auto* edit = root->findChild<QTextEdit*>(name);
    if (!edit)
        qFatal("no text edit %s", name);
    edit->setPlainText(text);
}

QString plainText(QWidget* root, const char* name)
{
    auto* edit = root->findChild<QTextEdit*>(name);
    if (!edit)
        qFatal("no text edit %s", name);
    return edit->toPlainText();
}

SectionView section(OutputFrame* panel, int index)
{
    QWidget* root = panel;
    const QByteArray n = QByteArray::number(index + 1);
    auto* title = root->findChild<QLabel*>("labelTitle_" + n);
    if (!title)
        qFatal("no section %d", index);
    return {title->text(), plainText(root, "textEditRequest_" + n), plainText(root, "textEditResponse_" + n)};
}
