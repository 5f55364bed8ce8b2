#pragma once
// The window that shows one graph picture: button-face background, and the
// picture drawn over it by the renderer's fit. The window keeps its own copy,
// so that a repaint never reads a picture that its owner has since dropped
// (a sizing run or a load replaces the results).
#include "common/graph/CGraphPicture.h"

#include <QWidget>

#include <optional>

class CGraphCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CGraphCtrl(QWidget* parent = nullptr);

    // Shows a copy of the picture (null: none) and repaints the whole window.
    void SetPicture(const CGraphPicture* picture);
    // The picture shown, null for none.
    const CGraphPicture* Picture() const { return m_picture ? &*m_picture : nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<CGraphPicture> m_picture;
};
