#pragma once

#include "core/main_menu_table.h"

#include <QString>

namespace mainmenu {

// The main menu as every other window sees it: its items' states by id, and their commands. Without a
// main window (before it exists, and in tests without one) the menu has no items: reads give false or an
// empty text and changes do nothing, as for an item that was removed.
class Menu {
public:
    virtual ~Menu() = default;
    virtual bool Has(MenuId id) const = 0;  // false once the item is removed
    virtual bool Checked(MenuId id) const = 0;
    virtual void SetChecked(MenuId id, bool checked) = 0;
    virtual bool Enabled(MenuId id) const = 0;
    virtual void SetEnabled(MenuId id, bool enabled) = 0;
    virtual bool Visible(MenuId id) const = 0;
    virtual QString Text(MenuId id) const = 0;
    virtual void SetText(MenuId id, const QString& text) = 0;
    virtual QString ShortcutText(MenuId id) const = 0;  // "Ctrl+D", empty without a shortcut
    // Runs the item's command as a click does: only when the item is enabled.
    virtual void Click(MenuId id) = 0;
    // Runs the item's command as the program gives it, whether or not the item is enabled.
    virtual void Run(MenuId id) = 0;
};

// The program's menu, served by the main window (app/ defines it).
Menu& menu();

}  // namespace mainmenu
