#include "app/main_window.h"

// Show Markers flips its own check; the picture is drawn again once the render has the markers.
void TForm1::ShowMarkers1Click()
{
    if (TMenuItem* item = MenuItem("ShowMarkers1"))
        item->setChecked(!item->isChecked());
}
