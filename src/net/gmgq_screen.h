// Netmail/GM/GQ requests: the batch waiting in GMGQ.ORV on the screen, its hub and its
// request lines, with "Send now" and "Cancel the batch".
#pragma once

namespace orv {

void gmgq_requests();

}  // namespace orv
