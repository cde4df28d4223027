// The German texts of Qt's own dialogs and buttons.
#pragma once

class QCoreApplication;

namespace ui {

// Loads Qt's own German texts (standard buttons, file dialogs) into app. A missing
// translation file leaves Qt's English texts and is no error; true when it was loaded.
bool qtUebersetzungLaden(QCoreApplication& app);

} // namespace ui
