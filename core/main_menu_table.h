#pragma once

#include <QKeySequence>
#include <QString>
#include <optional>
#include <span>
#include <string_view>

// The main menu as data: every top-level menu and item in menu order, hidden items and separators
// included, because the remote addresses items by their positions and the serial remote by captions.
namespace mainmenu {

// A shortcut code is a Windows virtual-key code plus these modifier bits (Ctrl+Z is 16474).
constexpr int Shift = 0x2000;
constexpr int Ctrl = 0x4000;
constexpr int Alt = 0x8000;

// The virtual-key codes the menu uses besides letters and digits (which are their ASCII codes).
namespace vk {
constexpr int Back = 8, Tab = 9, Enter = 13, Space = 32, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
              Down = 40, Insert = 45, Delete = 46;
constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
              F10 = 121, F11 = 122, F12 = 123;
constexpr int Semicolon = 186, Equal = 187, Minus = 189, Backquote = 192, Backslash = 220, BracketRight = 221,
              Quote = 222;
}  // namespace vk

enum Flag : unsigned {
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    Checked = 1u << 2,
};

struct MenuEntry {
    int depth;            // 0 a top-level menu, 1 an item of it, 2 an entry of that item's submenu
    const char* name;     // component name, the objectName of the item
    const char* caption;  // "&" marks the accelerator, "&&" shows one "&"; "-" is a separator
    int shortcut;         // shortcut code, 0 for none
    unsigned flags;       // Flag bits; an entry without them is visible, enabled and unchecked
    int radioGroup;       // -1 for an item that is no radio item
    const char* handler;  // TForm1 method a click runs (a menu's runs when it opens); nullptr for none

    bool isSeparator() const { return caption[0] == '-' && caption[1] == '\0'; }
    bool visible() const { return !(flags & Hidden); }
    bool enabled() const { return !(flags & Disabled); }
    bool checked() const { return flags & Checked; }
};

// The whole menu in pre-order: each top-level menu, then its items, each item followed by its submenu.
std::span<const MenuEntry> MainMenuEntries();

// A menu command by its entry in the table. Code names commands through the constants of `id`
// (core/main_menu_ids.h); a name read from a file or taken from an entry goes through FindMenuId.
class MenuId {
public:
    constexpr const char* name() const { return name_; }
    friend bool operator==(MenuId a, MenuId b) { return std::string_view(a.name_) == b.name_; }

private:
    constexpr explicit MenuId(const char* name) : name_(name) {}
    const char* name_;  // the entry's component name, in static storage

    friend struct id;
    friend std::optional<MenuId> FindMenuId(std::string_view name);
    friend MenuId IdOf(const MenuEntry& entry);
};

// The id of the entry with this component name (compared exactly); none when the table has no such entry.
std::optional<MenuId> FindMenuId(std::string_view name);
std::optional<MenuId> FindMenuId(const QString& name);
inline std::optional<MenuId> FindMenuId(const char* name) { return FindMenuId(std::string_view(name)); }
// The id of an entry of the table.
MenuId IdOf(const MenuEntry& entry);

// The key combination a shortcut code stands for (empty for 0 or an unknown key), for display.
QKeySequence ShortcutKeySequence(int code);
// The shortcut code of a pressed key with its modifiers; 0 when the key can be no shortcut (a lone
// modifier, an unknown key, or the Meta key held). Shifted punctuation counts as its key of a US keyboard
// (Shift+' arrives as '"' and gives 8414); keypad digits are the keypad's codes 96..105.
int ShortcutOfKey(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace mainmenu
