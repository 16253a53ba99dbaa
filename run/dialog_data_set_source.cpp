// The data set of a console run comes from the data set input with its
// questions.
#include "dataset/obtain_data_set.h"
#include "run/flood_run.h"

namespace flumex {

void DialogDataSetSource::Obtain(Session& session, DamDataSet& ds, DataInput& input) {
  ObtainDataSet(session, ds, input);
}

}  // namespace flumex
