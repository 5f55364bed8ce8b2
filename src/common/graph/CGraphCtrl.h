#pragma once
// The window that shows one graph picture: button-face background, and the
// picture drawn over it by the renderer's fit. The window never owns the
// picture; the caller keeps it alive while it is shown.
#include <QWidget>

class CGraphPicture;

class CGraphCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CGraphCtrl(QWidget* parent = nullptr);

    // Shows the picture (null: none) and repaints the whole window.
    void SetPicture(const CGraphPicture* picture);
    const CGraphPicture* Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CGraphPicture* m_picture = nullptr;
};
