#pragma once

#include "export/titler_macros.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TOpenDialog;
class TSaveDialog;

// The title editor: composes the slate picture put in front of an export.
class Tf_titler : public QDialog {
    Q_OBJECT
public:
    explicit Tf_titler(QWidget* parent = nullptr);

    QImage i_mixer;  // the rendered slate
    double FrameAspect = 16.0 / 9.0;
    bool ShowGuides = true;
    QImage Background;       // null: none
    QString BackgroundFile;  // as stored in Titler.ini
    titlermacros::MacroRows Macros;  // the rows of lv_macros

    QTreeWidget* lv_macros;
    QWidget* p_titler;
    QLabel* l_mixer;  // shows i_mixer
    QWidget* p_bottom;
    QLineEdit* e_header;
    QPlainTextEdit* m_title;
    QCheckBox* cb_outline;
    QPushButton* b_background;
    QPushButton* b_clearBG;
    QPushButton* b_loadTemplate;
    QPushButton* b_saveTemplate;
    QPushButton* b_ok;
    TOpenDialog* od;
    TOpenDialog* odt;
    TSaveDialog* sdt;

    static QString TitlerIni();      // ProgramFolder + "Titler.ini"
    static QString TemplateFolder();  // ProgramFolder + "titler/"

    void SetMacroValues(const TTitler& values);
    QString ExpandMacros(const QString& text) const;
    void LoadLastTemplate();
    // False when the file holds no title template; the editor then shows the defaults.
    bool LoadTemplate(const QString& file);
    bool SaveTemplate(const QString& file);
    void ApplyAspect();
    void Render();

    void FormShow();
    void FormResize();
    void FormCloseQuery();
    void b_backgroundClick();
    void b_clearBGClick();
    void b_loadTemplateClick();
    void b_saveTemplateClick();
    void lv_macrosDblClick(QTreeWidgetItem* item);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowMacroValues();
    QWidget* area_;
};
