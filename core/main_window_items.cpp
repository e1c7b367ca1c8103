/*
 * The three load functions return -1 whatever they are given, and the other members return at
 * once, so none of them reads its arguments or changes the window.
 */
#include "core/main_window.h"

#include "project/project_records.h"

int TForm1::LoadSequence(const QString&, const QString&, int, int, int, int, int) { return -1; }
int TForm1::LoadBackground(TBackground&, int) { return -1; }
int TForm1::LoadRotoscope(TRotoscope&, int) { return -1; }
void TForm1::AddSequenceLine(const QString&, const QString&, int, int, int, int, int) {}
void TForm1::AfterProjectOpen() {}
void TForm1::New1Click() {}
void TForm1::OpenSequence1Click() {}
void TForm1::Importbackground1Click() {}
void TForm1::ImportRotoscope1Click() {}
void TForm1::Arm1Click() {}
void TForm1::Lock1Click() {}
