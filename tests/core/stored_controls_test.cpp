#include "core/stored_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Group {
    bool box = false;
    double level = 0;
    qint32 count = 1;
    qint32 item = 0;
    qint32 choice = 0;
    bool operator==(const Group&) const = default;
};

// A window with one control of each kind, and the store it keeps its group in.
struct Window {
    explicit Window(const Group& start) : stored(start)
    {
        slider->setRange(0, 100);
        spin->setRange(1, 30);
        list->addItems({"a", "b", "c"});
        for (int id = 0; id < 3; ++id)
            buttons->addButton(new QRadioButton(&widget), id);
        buttons->button(0)->setChecked(true);
        binding = stored_controls::Bind<Group>(
            &widget,
            [this](Group& g, auto copy) {
                copy(g.box, box);
                copy(g.level, slider);
                copy(g.count, spin);
                copy(g.item, list);
                copy(g.choice, buttons);
            },
            [this] { return stored; },
            [this](const Group& g) {
                stored = g;
                ++writes;
            });
    }
    Group Shown() const
    {
        return {box->isChecked(), double(slider->value()), spin->value(), list->currentIndex(), buttons->checkedId()};
    }
    QWidget widget;
    QCheckBox* box = new QCheckBox(&widget);
    QSlider* slider = new QSlider(&widget);
    QSpinBox* spin = new QSpinBox(&widget);
    QComboBox* list = new QComboBox(&widget);
    QButtonGroup* buttons = new QButtonGroup(&widget);
    Group stored;
    int writes = 0;
    stored_controls::Shown* binding = nullptr;
};

std::string Text(const Group& g)
{
    return std::to_string(g.box) + " " + std::to_string(g.level) + " " + std::to_string(g.count) + " " +
           std::to_string(g.item) + " " + std::to_string(g.choice);
}

}  // namespace

// What the store holds is shown as the controls can take it, at binding and at every change of the store,
// and what they took is stored back: a number beyond a control's range is clamped, an item the list or
// the group does not have selects its first item.
TEST(StoredControls, StoredValuesAreShownClampedAndStoredBack)
{
    const struct {
        Group stored;
        Group kept;
    } cases[] = {
        {{true, 40, 5, 2, 1}, {true, 40, 5, 2, 1}},
        {{false, 250, 99, 7, 9}, {false, 100, 30, 0, 0}},
        {{true, -5, -3, -1, -1}, {true, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        Window bound(c.stored);
        EXPECT_EQ(bound.Shown(), c.kept) << Text(c.stored);
        EXPECT_EQ(bound.stored, c.kept) << Text(c.stored);

        Window changed(Group{});
        changed.stored = c.stored;
        changed.binding->Show();
        EXPECT_EQ(changed.Shown(), c.kept) << Text(c.stored);
        EXPECT_EQ(changed.stored, c.kept) << Text(c.stored);
    }
}

// Every change of a control, by the user or by the program, is stored at once, the other values kept.
TEST(StoredControls, EachControlsChangeIsStored)
{
    Window window(Group{false, 10, 3, 1, 2});
    window.slider->setValue(60);
    EXPECT_EQ(window.stored, (Group{false, 60, 3, 1, 2}));
    window.box->click();
    window.list->setCurrentIndex(2);
    window.spin->setValue(7);
    window.buttons->button(1)->click();
    EXPECT_EQ(window.stored, (Group{true, 60, 7, 2, 1}));

    // Showing what is stored already writes nothing new.
    const Group before = window.stored;
    window.binding->Show();
    EXPECT_EQ(window.stored, before);
    EXPECT_EQ(window.Shown(), before);
}
