/*
 * The classes of the configuration and tool model, in registration order: X(CLASS) for each, with its
 * registration function xxCLASS_Register. An assembly holding the model (the SDK's, a test assembly) adds
 * them in this order; each class of the model adds its row here.
 */
#ifndef RO_RER_CONFIG_RO_MODEL_TYPES_H
#define RO_RER_CONFIG_RO_MODEL_TYPES_H

#define RO_CONFIG_MODEL_TYPES(X)

#endif
