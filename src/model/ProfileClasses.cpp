#include "model/ProfileClasses.h"

#include "model/kvTestProfileCollection.h"

namespace kv {

void RegisterProfileClasses(TClassRegistry& registry) {
  registry.RegisterClasses({&ClassOf<TkvTestProfileCollection>()});
}

}  // namespace kv
