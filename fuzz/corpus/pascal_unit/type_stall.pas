type
TStrIdx = (
(
(
