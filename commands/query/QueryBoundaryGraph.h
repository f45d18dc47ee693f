// The boundary search of AREA and MEASUREGEOM (QueryBoundary.h) answered by
// the drawing's planar boundary graph (entities/BoundaryDetect.h).
#pragma once

namespace velmo {

// Sets QueryBoundaryFactory to build a TBoundaryGraph over the entities with
// the given window, gap tolerance and text islands; each query finds the
// area with every island (imNormal). Called once at start-up.
void InstallQueryBoundaryGraph();

}  // namespace velmo
