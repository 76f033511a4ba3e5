/*
 * Compares the canvas size every frame and maps again only when it differs; the stored size starts
 * at zero, so the first real size counts as a change.
 */
#include "CanvasCameraLink.h"

#include "field/FieldBuilder.h"
#include "render/Camera.h"
#include "ui/Canvas.h"

void CanvasCameraLink::LateUpdate() {
    if (Canvas == nullptr || Camera == nullptr) {
        return;
    }
    const eng::Vector2 size = Canvas->CanvasSize();
    if (size.x == _mappedSize.x && size.y == _mappedSize.y) {
        return;
    }
    _mappedSize = size;
    FieldBuilder::MapCanvasToCamera(*Canvas, *Camera);
}
