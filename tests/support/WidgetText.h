#pragma once

#include <QString>

class OutputFrame;
class QWidget;

// Types into a line edit as a user would, so its validator applies.
void typeInto(QWidget* root, const char* name, const QString& text);
void setPlainText(QWidget* root, const char* name, const QString& text);
QString plainText(QWidget* root, const char* name);

// One section of an Output panel as shown.
struct SectionView {
    QString title;
    QString request;
    QString response;
};
SectionView section(OutputFrame* panel, int index);
