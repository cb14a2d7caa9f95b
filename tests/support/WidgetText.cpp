#include "support/WidgetText.h"

#include "ui/OutputFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

// Entry boxes are QTextEdits, request and reply boxes QPlainTextEdits.
void setPlainText(QWidget* root, const char* name, const QString& text)
{
    if (auto* edit = root->findChild<QTextEdit*>(name))
        edit->setPlainText(text);
    else if (auto* plain = root->findChild<QPlainTextEdit*>(name))
        plain->setPlainText(text);
    else
        qFatal("no text edit %s", name);
}

QString plainText(QWidget* root, const char* name)
{
    if (auto* edit = root->findChild<QTextEdit*>(name))
        return edit->toPlainText();
    if (auto* plain = root->findChild<QPlainTextEdit*>(name))
        return plain->toPlainText();
    qFatal("no text edit %s", name);
}

SectionView section(OutputFrame* panel, int index)
{
    QWidget* root = panel;
    const QByteArray n = QByteArray::number(index + 1);
    auto* title = root->findChild<QLabel*>("labelTitle_" + n);
    // The panel makes a section past its first four when a stage first
    // writes to it: until then the section is empty.
    if (!title && index >= 4)
        return {};
    if (!title)
        qFatal("no section %d", index);
    return {title->text(), plainText(root, "textEditRequest_" + n), plainText(root, "textEditResponse_" + n)};
}
