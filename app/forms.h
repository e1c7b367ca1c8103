#pragma once

// The main window, made at start-up. Every other window's pointer is declared beside its class.
class TForm1;

extern TForm1* Form1;
