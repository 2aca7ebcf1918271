#pragma once

#include <QString>
#include <QWidget>

// The etched frame of a radio group, with its title on the top line. Drawn here rather than by
// the style, whose group box loads its frame from a picture and so every picture format plugin
// at the first paint.
class GroupFrame : public QWidget {
public:
    void SetFrameTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString title_;
};
