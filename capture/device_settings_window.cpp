/*
 * Shows a capture device's controls, pixel formats and inputs on three tabs and sends changes to
 * the device as they are made, so closing the window has nothing to apply or undo. The pages are
 * built once in the constructor from what the device reports then, which is why the path must be
 * set before them. ShowCaptureDeviceSettings runs the window modally at a chosen tab.
 */
#include "capture/device_settings_window.h"

#include "capture/device_settings.h"
#include "platform/v4l2.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The page has no parent yet; the tab widget takes ownership when it is added.
QWidget* NothingPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(NoDeviceSettingsText, page);
    label->setObjectName("l_none");
    layout->addWidget(label);
    layout->addStretch();
    return page;
}

}  // namespace

TDeviceSettings::TDeviceSettings(const videodevices::Device& device, QWidget* parent) : QDialog(parent)
{
    setObjectName("f_deviceSettings");
    setWindowTitle(device.name.isEmpty() ? QStringLiteral("Device Settings") : device.name);
    // Only a video4linux2 device gives a path. With an empty path the page builders ask no device
    // and return NothingPage.
    if (device.format == u"video4linux2")
        path_ = device.address;

    pages = new QTabWidget(this);
    pages->setObjectName("pages");
    // The tabs must stay in the order of DeviceSettingsPage, because ShowCaptureDeviceSettings
    // uses the enum value as the tab index.
    pages->addTab(ControlsPage(), "Device Settings");
    pages->addTab(FormatsPage(), "Video Format");
    pages->addTab(InputsPage(), "Video Input");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
}

QWidget* TDeviceSettings::ControlsPage()
{
    using device_settings::Editor;
    const std::vector<v4l2::Control> controls = path_.isEmpty() ? std::vector<v4l2::Control>{} : v4l2::Controls(path_);
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    int shown = 0;
    for (const v4l2::Control& c : controls) {
        const Editor editor = device_settings::EditorFor(c);
        QWidget* widget = nullptr;
        // Path and id are copied so that the handlers below hold their own values and do not refer
        // to the loop variable after the loop has ended.
        const QString path = path_;
        const quint32 id = c.id;
        switch (editor) {
        case Editor::Slider: {
            auto* slider = new QSlider(Qt::Horizontal, page);
            slider->setRange(c.minimum, c.maximum);
            slider->setSingleStep(c.step);
            // The value is set before the signal is connected, so building the page does not write
            // the device's own value back to it. The check box below follows the same order.
            slider->setValue(c.value);
            // A position off the step is corrected first: setValue raises valueChanged again, and
            // that second call writes the value. With minimum 0 and step 10, dragging to 47 moves
            // the slider to 40, and only 40 is sent.
            connect(slider, &QSlider::valueChanged, slider, [c, path, slider](int value) {
                const qint32 snapped = device_settings::SnapValue(c, value);
                if (snapped != value)
                    slider->setValue(snapped);
                else
                    v4l2::SetControl(path, c.id, snapped);
            });
            widget = slider;
            break;
        }
        case Editor::Check: {
            auto* box = new QCheckBox(page);
            box->setChecked(c.value != 0);
            connect(box, &QCheckBox::toggled, box, [path, id](bool on) { v4l2::SetControl(path, id, on ? 1 : 0); });
            widget = box;
            break;
        }
        case Editor::List: {
            auto* list = new QComboBox(page);
            for (const auto& [value, name] : c.menu) {
                list->addItem(name, value);
                // The menu value is kept as item data because it need not equal the position in
                // the list. If no entry matches, the first one stays selected.
                if (value == c.value)
                    list->setCurrentIndex(list->count() - 1);
            }
            // activated comes only from a choice by the user, so filling the list writes nothing.
            connect(list, &QComboBox::activated, list, [path, id, list](int index) {
                v4l2::SetControl(path, id, list->itemData(index).toInt());
            });
            widget = list;
            break;
        }
        case Editor::Button: {
            auto* button = new QPushButton(c.name, page);
            // A button control has no state to show; writing 1 triggers it.
            connect(button, &QPushButton::clicked, button, [path, id] { v4l2::SetControl(path, id, 1); });
            widget = button;
            break;
        }
        case Editor::None: break;
        }
        if (!widget)
            continue;
        // Controls that cannot be set at the moment stay visible with their value but are
        // disabled.
        widget->setEnabled(!c.readOnly && !c.inactive);
        form->addRow(c.name + ":", widget);
        ++shown;
    }
    // Controls may exist without one of them getting an editor, so the rows are counted. The empty
    // page has no owner yet and must be deleted here.
    if (shown == 0) {
        delete page;
        return NothingPage();
    }
    return page;
}

QWidget* TDeviceSettings::FormatsPage()
{
    const std::vector<quint32> formats = path_.isEmpty() ? std::vector<quint32>{} : v4l2::PixelFormats(path_);
    if (formats.empty())
        return NothingPage();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    QStringList names;
    for (quint32 f : formats)
        names << device_settings::FourccText(f);
    auto* offered = new QLabel(names.join(", "), page);
    offered->setObjectName("l_formats");
    form->addRow("Formats:", offered);
    // The current format may be unavailable even when formats are listed; the page then shows only
    // the list.
    if (const auto current = v4l2::CurrentFormat(path_)) {
        auto* now = new QLabel(QString("%1 %2 x %3")
                                   .arg(device_settings::FourccText(current->fourcc))
                                   .arg(current->width)
                                   .arg(current->height),
                               page);
        now->setObjectName("l_currentFormat");
        form->addRow("Current:", now);
    }
    return page;
}

QWidget* TDeviceSettings::InputsPage()
{
    const std::vector<v4l2::Input> inputs = path_.isEmpty() ? std::vector<v4l2::Input>{} : v4l2::Inputs(path_);
    if (inputs.empty())
        return NothingPage();
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = new QButtonGroup(page);
    for (size_t i = 0; i < inputs.size(); ++i) {
        auto* button = new QRadioButton(inputs[i].name, page);
        // The button's id is its position in inputs, and that number is what idClicked hands to
        // SelectInput.
        group->addButton(button, int(i));
        layout->addWidget(button);
    }
    const QString path = path_;
    connect(group, &QButtonGroup::idClicked, page, [path](int index) { v4l2::SelectInput(path, index); });
    layout->addStretch();
    return page;
}

void ShowCaptureDeviceSettings(const videodevices::Device& device, DeviceSettingsPage page, QWidget* owner)
{
    TDeviceSettings window(device, owner);
    window.pages->setCurrentIndex(int(page));
    // The window opens 30 pixels in from the owner's top left corner, or from the screen origin
    // without an owner.
    window.move(owner ? owner->mapToGlobal(QPoint(30, 30)) : QPoint(30, 30));
    window.exec();
}
