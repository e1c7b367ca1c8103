#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QObject>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <algorithm>
#include <functional>
#include <limits>

// A window's controls that show one group of stored values. The window names each value with its control
// once, as fields(group, copy) calling copy(group.value, control) for each; the values are shown in the
// controls, and every change of a control, by the user or by the program, is written back, so the stored
// group always holds what the controls hold.
namespace stored_controls {

// A value is shown in its control; what the control cannot take is clamped by it, and an item index it
// has no item for selects its first item.
struct ToControl {
    void operator()(bool value, QAbstractButton* control) const { control->setChecked(value); }
    template <typename T>
    void operator()(T value, QAbstractSlider* control) const { control->setValue(Whole(value)); }
    template <typename T>
    void operator()(T value, QSpinBox* control) const { control->setValue(Whole(value)); }
    void operator()(qint32 index, QComboBox* control) const
    {
        control->setCurrentIndex(index >= 0 && index < control->count() ? index : 0);
    }
    void operator()(qint32 index, QButtonGroup* control) const
    {
        if (QAbstractButton* item = control->button(index) ? control->button(index) : control->button(0))
            item->setChecked(true);
    }
    template <typename T>
    static int Whole(T value)
    {
        return int(std::clamp<double>(double(value), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
};

// What a control shows is taken as the value.
struct FromControl {
    void operator()(bool& value, const QAbstractButton* control) const { value = control->isChecked(); }
    template <typename T>
    void operator()(T& value, const QAbstractSlider* control) const { value = control->value(); }
    template <typename T>
    void operator()(T& value, const QSpinBox* control) const { value = control->value(); }
    void operator()(qint32& index, const QComboBox* control) const { index = control->currentIndex(); }
    void operator()(qint32& index, const QButtonGroup* control) const { index = std::max(control->checkedId(), 0); }
};

// Each control's change runs the routine.
struct OnChange {
    QObject* context;
    std::function<void()> changed;
    template <typename T>
    void operator()(const T&, QAbstractButton* control) const
    {
        QObject::connect(control, &QAbstractButton::toggled, context, changed);
    }
    template <typename T>
    void operator()(const T&, QAbstractSlider* control) const
    {
        QObject::connect(control, &QAbstractSlider::valueChanged, context, changed);
    }
    template <typename T>
    void operator()(const T&, QSpinBox* control) const
    {
        QObject::connect(control, &QSpinBox::valueChanged, context, changed);
    }
    template <typename T>
    void operator()(const T&, QComboBox* control) const
    {
        QObject::connect(control, &QComboBox::currentIndexChanged, context, changed);
    }
    template <typename T>
    void operator()(const T&, QButtonGroup* control) const
    {
        QObject::connect(control, &QButtonGroup::idToggled, context, changed);
    }
};

// The controls of one group, shown again by Show when the stored group changed (and once they are bound).
class Shown : public QObject {
public:
    using QObject::QObject;
    // The stored group into the controls; what they took (a clamped value) is stored back. A change the
    // controls wrote themselves is not shown again.
    virtual void Show() = 0;

    // The group is shown again whenever the sender's signal names its key.
    template <typename Sender, typename Keys, typename Key>
    Shown* ShowOn(const Sender* sender, void (Sender::*signal)(Keys), Key key)
    {
        QObject::connect(sender, signal, this, [this, key](Keys keys) {
            if (keys & key)
                Show();
        });
        return this;
    }
};

// read gives the stored group, write stores a group.
template <typename Group, typename Fields>
class Binding final : public Shown {
public:
    Binding(QObject* owner, Fields fields, std::function<Group()> read, std::function<void(const Group&)> write)
        : Shown(owner), fields_(std::move(fields)), read_(std::move(read)), write_(std::move(write))
    {
        Group group = read_();
        fields_(group, OnChange{this, [this] { Take(); }});
    }

    void Show() override
    {
        if (writing_)
            return;
        {
            const QScopedValueRollback<bool> quiet(showing_, true);
            Group group = read_();
            fields_(group, ToControl{});
        }
        Take();
    }

private:
    void Take()
    {
        if (showing_)
            return;
        Group group = read_();
        fields_(group, FromControl{});
        const QScopedValueRollback<bool> own(writing_, true);
        write_(group);
    }

    Fields fields_;
    std::function<Group()> read_;
    std::function<void(const Group&)> write_;
    bool showing_ = false;
    bool writing_ = false;
};

// Binds the controls and shows the stored group in them.
template <typename Group, typename Fields>
Shown* Bind(QObject* owner, Fields fields, std::function<Group()> read, std::function<void(const Group&)> write)
{
    auto* binding = new Binding<Group, Fields>(owner, std::move(fields), std::move(read), std::move(write));
    binding->Show();
    return binding;
}

}  // namespace stored_controls
