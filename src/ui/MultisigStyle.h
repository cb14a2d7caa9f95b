#pragma once

#include <QString>

// The Multisig page's colours, as the Push page has them: white text on the
// dark page, dark fields and buttons, and grey ones while a job runs. Its
// Output panel takes the Push page's sheet.
QString multisigPageStyleSheet();
