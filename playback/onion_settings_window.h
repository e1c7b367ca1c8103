#pragma once

#include <QWidget>

// The onion-skin settings: blend mode, opacity and custom level of the onion skin.
class Tf_onionSets : public QWidget {
    Q_OBJECT
public:
    explicit Tf_onionSets(QWidget* parent = nullptr);
};
