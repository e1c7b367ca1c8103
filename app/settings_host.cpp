/*
 * Passes calls made through SettingsHost on to the main window and the Grabber Info window.
 * Nothing is stored here: Form1 and f_info are looked up again on each call, so the one object
 * that settingsHost() hands out stays usable before those windows are made and after they are
 * freed. Where a null window is handled in the methods below, the caller gets a neutral result
 * such as -1, an empty list, a null pointer or a blank picture.
 */
#include "project/settings_host.h"

#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"

#include <QImage>

namespace {

// The host the main window that Form1 names serves; the Grabber Info routines go to f_info.
class MainWindowSettingsHost final : public SettingsHost {
public:
    bool Present() const override { return Form1; }
    QWidget* MainWindow() override { return Form1; }

    void FreeFrameBuffers() override { ForwardToForm1(&TForm1::FreeFrameBuffers); }
    void CreateBitmaps() override { ForwardToForm1(&TForm1::CreateBitmaps); }
    // The reference is good only while the main window lives. Without one, the three picture
    // accessors share a single blank image, so a later call to one of them clears what was written
    // through another.
    QImage& ShotBuffer() override { return Form1 ? Form1->ShotBuffer : NoImage(); }
    QImage& fi_shot() override { return Form1 ? Form1->fi_shot : NoImage(); }
    QImage& i_drawBoard() override { return Form1 ? Form1->i_drawBoard : NoImage(); }
    void update() override
    {
        if (Form1)
            Form1->update();
    }
    void ShowSafeArea() override { ForwardToForm1(&TForm1::ShowSafeArea); }
    void SetMaskMode() override { ForwardToForm1(&TForm1::SetMaskMode); }
    void UpdateMaskGeometry() override { ForwardToForm1(&TForm1::UpdateMaskGeometry); }
    void UpdateTitle() override { ForwardToForm1(&TForm1::UpdateTitle); }
    void SetIgnoreThumbnails(bool Value) override { ForwardToForm1(&TForm1::SetIgnoreThumbnails, Value); }

    void ResetCaptureDevice1Click() override { ForwardToForm1(&TForm1::ResetCaptureDevice1Click); }
    const QStringList& m_captureDevs() const override
    {
        // Static because a reference is returned; being const, it can't pick up entries and needs
        // no clearing.
        static const QStringList none;
        return Form1 ? Form1->m_captureDevs : none;
    }

    QStringList& m_undo() override
    {
        static QStringList none;
        // Callers may write to the fallback list, so it is emptied on each call, or entries added
        // without a main window would turn up later.
        none.clear();
        return Form1 ? Form1->m_undo : none;
    }
    int LoadSequence(const QString& path, const QString& name, int number, int length, int quality, int start,
                     int state) override
    {
        return Form1 ? Form1->LoadSequence(path, name, number, length, quality, start, state) : -1;
    }
    int LoadBackground(TBackground& background, int number) override
    {
        return Form1 ? Form1->LoadBackground(background, number) : -1;
    }
    int LoadRotoscope(TRotoscope& rotoscope, int number) override
    {
        return Form1 ? Form1->LoadRotoscope(rotoscope, number) : -1;
    }

    void PlayWave(int Index, bool Loop) override { ForwardToForm1(&TForm1::PlayWave, Index, Loop); }
    bool LoadWaveFile(int Index, const QString& FileName) override
    {
        // Without a main window this reports true and loads nothing, unlike the loaders above,
        // which return -1.
        return !Form1 || Form1->LoadWaveFile(Index, FileName);
    }
    void ReloadWaveList(int Index) override { ForwardToForm1(&TForm1::ReloadWaveList, Index); }
    void WriteLog(const QString& Text) override { ForwardToForm1(&TForm1::WriteLog, Text); }

    void ApplyMenuShortcuts() override { ForwardToForm1(&TForm1::ApplyMenuShortcuts); }
    void DetachMenuShortcuts() override { ForwardToForm1(&TForm1::DetachMenuShortcuts); }
    std::vector<command_table::MenuView> MenuViews() const override
    {
        std::vector<command_table::MenuView> menu;
        if (!Form1)
            return menu;
        for (int top = 0; top < Form1->TopMenuCount(); ++top) {
            const TMenuItem* topItem = Form1->TopMenu(top);
            command_table::MenuView view{topItem->text(), {}};
            // Separators and submenus stay in the list, so an entry's index in view.items equals
            // its index in items(). The last field is true only for plain commands: a command, a
            // separator and an item with children give true, false, false.
            for (const TMenuItem* item : topItem->items())
                view.items.push_back(
                    {item->text(), item->shortcutCode(), !item->isSeparator() && item->items().empty()});
            menu.push_back(std::move(view));
        }
        return menu;
    }
    void SetShortcutCodeAt(int top, int item, int code) override
    {
        // A null from MenuItemAt is ignored, as is a missing main window.
        if (TMenuItem* menuItem = Form1 ? Form1->MenuItemAt(top, item) : nullptr)
            menuItem->setShortcutCode(code);
    }
    void InsertWorkspaceItem(const QString& caption, std::function<void(const QString&)> onClick) override
    {
        if (TMenuItem* workspace = Form1 ? Form1->MenuItem(mainmenu::id::Workspace1) : nullptr) {
            static const mainmenu::MenuEntry kEntry{2, "", "", 0, 0, -1, nullptr};
            auto* item = new TMenuItem(kEntry, Form1);
            item->setText(caption);
            // The caption is read at click time, so a renamed item passes its new text. The raw
            // item pointer is held by the item's own handler.
            item->onClick = [item, onClick = std::move(onClick)] { onClick(item->text()); };
            workspace->insertItem(2, item);
        }
    }

    // Tested apart from Present(): start-up makes f_info at step 27, after the main window and
    // after f_properties at step 26, so a main window can exist without it.
    bool InfoPresent() const override { return f_info; }
    QSpinBox* rse_infoFPS() override { return f_info ? f_info->rse_infoFPS : nullptr; }
    QLabel* l_grabbed() override { return f_info ? f_info->l_grabbed : nullptr; }
    void PlayRemoteCue() override { ForwardTo(f_info, &Tf_info::PlayRemoteCue); }
    void execmenu(int top, int item) override
    {
        if (f_info)
            f_info->execmenu(top, item);
    }

private:
    // What a picture accessor gives without a main window; callers test Present() first.
    static QImage& NoImage()
    {
        static QImage none;
        // Drops whatever an earlier caller wrote into the shared image.
        none = QImage();
        return none;
    }
};

}  // namespace

SettingsHost& settingsHost()
{
    // Built on the first call, so it doesn't depend on the order in which globals are initialised.
    static MainWindowSettingsHost served;
    return served;
}
