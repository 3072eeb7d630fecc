#pragma once

class QCoreApplication;

namespace platform {

// Enter (Return or the keypad's Enter) on a push button or a tool button that has the
// keyboard presses it, in every window, as Space does. Without this a button pressed Enter
// only in a dialog that made it its default: Tab to 保存して閉じる and Enter did nothing in
// a window that is no dialog. Check boxes keep Enter for their dialog. Installed once for
// the whole application; later calls do nothing.
void InstallEnterPressesFocusedButton(QCoreApplication& app);

}  // namespace platform
