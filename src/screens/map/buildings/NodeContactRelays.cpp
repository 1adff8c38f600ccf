/*
 * Hands contacts on a child collider to the building's OnObjectEnter2D, so enters and exits end in
 * the same handler; a relay without a building drops the contact.
 */
#include "screens/map/buildings/NodeContactRelays.h"

#include "screens/map/buildings/BaseNodeView.h"

namespace kvx {

QV_DEFINE_COMPONENT(RefEnterNodeView) { QV_FIELD(NodeView); }
QV_DEFINE_COMPONENT(RefExitNodeView) { QV_FIELD(NodeView); }

void RefEnterNodeView::OnCollisionEnter2D(engine::GameObject& other) {
    if (NodeView) NodeView->OnObjectEnter2D(other);
}

void RefEnterNodeView::OnTriggerEnter2D(engine::GameObject& other) {
    if (NodeView) NodeView->OnObjectEnter2D(other);
}

void RefExitNodeView::OnTriggerExit2D(engine::GameObject& other) {
    if (NodeView) NodeView->OnObjectEnter2D(other);
}

}  // namespace kvx
