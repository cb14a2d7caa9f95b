/*
 * Holds one constant Qt style sheet whose rules all start at #MultisigFrame, so they reach only
 * widgets inside an ancestor with that object name.
 */
#include "ui/MultisigStyle.h"

QString multisigPageStyleSheet()
{
    // A selected row of a disabled list matches both item:selected rules; the extra :disabled
    // makes the second more specific, so #c0c0c0 on #333333 wins.
    return QStringLiteral(R"(
#MultisigFrame QLabel {
    background-color: #252525;
    color: #ffffff;
}
#MultisigFrame QLineEdit,
#MultisigFrame QSpinBox,
#MultisigFrame QListWidget,
#MultisigFrame #textEditReview {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#MultisigFrame QLineEdit:disabled,
#MultisigFrame QSpinBox:disabled,
#MultisigFrame QListWidget:disabled,
#MultisigFrame #textEditReview:disabled {
    color: #c0c0c0;
}
#MultisigFrame QListWidget::item:selected {
    background-color: #5f5e5e;
    color: #ffffff;
}
#MultisigFrame QListWidget::item:selected:disabled {
    background-color: #333333;
    color: #c0c0c0;
}
#MultisigFrame QPushButton {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#MultisigFrame QPushButton:disabled {
    background-color: #333333;
    color: #a8a8a8;
}
)");
}
